# The demo story into the game: every demo/story/*.txt (UTF-8, LF) becomes data/*.txt
# (CP932, CR LF) through horozukimi-tool encode, scripts whose source is gone are removed,
# and horozukimi-tool check --strict looks over the whole game. Any finding fails the build
# with the checker's own message. Run by the demo_game target: cmake -DTOOL=... -DSTORY=...
# -DDATA=... -P demo_story.cmake
file(GLOB old_scripts "${DATA}/*.txt")
if(old_scripts)
  file(REMOVE ${old_scripts})
endif()

file(GLOB stories "${STORY}/*.txt")
foreach(story ${stories})
  get_filename_component(name "${story}" NAME)
  execute_process(COMMAND "${TOOL}" encode "${story}" "${DATA}/${name}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "demo story: ${story} cannot be converted")
  endif()
endforeach()

get_filename_component(game "${DATA}" DIRECTORY)
set(ENV{SDL_VIDEODRIVER} dummy)
set(ENV{SDL_AUDIODRIVER} dummy)
execute_process(COMMAND "${TOOL}" check --strict "${game}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "demo story: horozukimi-tool check found faults in the demo game")
endif()
