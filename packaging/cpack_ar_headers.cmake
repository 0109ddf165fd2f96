# Run by cpack once it has written the package (CPACK_POST_BUILD_SCRIPTS). Its writer takes each
# ar member's owner, group and mode (debian-binary, control.tar.gz, data.tar.gz) from the file it
# wrote, that is from the user and the umask of the build. Here they become what dpkg-deb writes,
# 0, 0 and 100644, so that the package's bytes do not depend on who built it. An ar member's
# header is 60 bytes of text: name (16), time (12), owner (6), group (6), mode (8), size (10),
# "`\n"; the member's data follows, padded to an even length.
set(fields "${CPACK_TOPLEVEL_DIRECTORY}/ar-owner-group-mode")
file(WRITE "${fields}" "0     0     100644  ")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE "${package}" package_size)
  file(READ "${package}" magic LIMIT 8)
  if(NOT magic STREQUAL "!<arch>\n")
    message(FATAL_ERROR "${package}: not an ar archive")
  endif()
  set(offset 8)
  while(offset LESS package_size)
    file(READ "${package}" header OFFSET ${offset} LIMIT 60)
    string(LENGTH "${header}" header_length)
    string(SUBSTRING "${header}" 48 10 member_size)
    string(STRIP "${member_size}" member_size)
    if(NOT header_length EQUAL 60 OR NOT header MATCHES "`\n$"
       OR NOT member_size MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${package}: no ar member header at byte ${offset}")
    endif()
    math(EXPR at "${offset} + 28")
    execute_process(COMMAND dd "if=${fields}" "of=${package}" bs=1 seek=${at} conv=notrunc
                            status=none
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${package}: could not write the ar member header at byte ${offset}")
    endif()
    math(EXPR offset "${offset} + 60 + ${member_size} + ${member_size} % 2")
  endwhile()
endforeach()
file(REMOVE "${fields}")
