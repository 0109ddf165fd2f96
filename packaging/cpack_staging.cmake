# Run by cpack once it has installed the package's files into its staging folder
# (CPACK_PRE_BUILD_SCRIPTS). The folders it made there have the modes the umask of the build
# left them; in the package every folder is 0755, whatever that umask was (under umask 077 they
# would be 0700, and dpkg would create them so).
file(CHMOD_RECURSE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}"
     DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                           WORLD_READ WORLD_EXECUTE)
