// The Node solver's environment is Node's own (process.env), as a native program's is the
// process's: the runtime would otherwise give the program a made-up one (USER=web_user,
// LANG=C.UTF-8 and the like), and the decimal separator (LC_ALL, LC_NUMERIC, LANG) and the
// progress bar (TERM) would not follow the environment the solver was started in.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  // A variable set to undefined is left out of the environment, made-up defaults included.
  for (const name of ['USER', 'LOGNAME', 'PATH', 'PWD', 'HOME', 'LANG', '_']) ENV[name] = undefined;
  for (const [name, value] of Object.entries(process.env)) ENV[name] = value;
});
