# Run by cpack after it has installed the files into its staging folder and before it makes
# the Debian package (CPACK_PRE_BUILD_SCRIPTS): in the package the programs live where
# Debian keeps games, /usr/games, instead of /usr/bin. The game stays as near to them:
# ../share/horozukimi/game.
set(stage ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
file(GLOB programs ${stage}/bin/*)
if(NOT programs)
  message(FATAL_ERROR "no programs in ${stage}/bin")
endif()
file(MAKE_DIRECTORY ${stage}/games)
foreach(program ${programs})
  get_filename_component(name ${program} NAME)
  file(RENAME ${program} ${stage}/games/${name})
endforeach()
file(REMOVE_RECURSE ${stage}/bin)
