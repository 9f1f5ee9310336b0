# The game's libraries, in three levels:
#
# - The engine: os, platform, gfx, app (with its widget toolkit app/ui), model
#   and map, one static library per folder, each linking only the one below
#   it (and so everything below). An engine library may use only those below
#   it: an include that points up fails to link. Where the engine needs the
#   battle it declares a small interface that the battle implements.
# - The battle: battle, turns, soldier, unit, vehicle, combat, ai, scene and
#   hud are one library. Its objects call one another directly, whichever
#   folder they live in; a file lives in the folder of what it is about.
# - The screens: editor, frontend and application, one library each, above
#   the battle in that order.
set(WARGAME_ENGINE_FOLDERS os platform gfx app model map)
set(WARGAME_BATTLE_FOLDERS battle turns soldier unit vehicle combat ai scene hud)
set(WARGAME_SCREEN_FOLDERS editor frontend application)

# The sanitizer build links the game's libraries as shared objects: statically,
# each of the several hundred test programs carried its own instrumented copy of
# the game (over 100 MB apiece with its debug information), more than a
# machine's free disk. The ordinary build stays static, which also keeps an
# engine library from calling up into a higher one (that fails to link there).
option(WARGAME_SHARED_LIBRARIES "Build the game's libraries as shared objects" OFF)
if(WARGAME_SHARED_LIBRARIES)
  set(WARGAME_LIBRARY_KIND SHARED)
else()
  set(WARGAME_LIBRARY_KIND STATIC)
endif()

set(WARGAME_LIBRARIES "")
set(below "")

# One library made of the .cpp files directly inside the given folders, linking
# the library below it.
function(wargame_library lib)
  set(sources "")
  foreach(folder IN LISTS ARGN)
    file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND sources ${folder_sources})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(${lib} ${WARGAME_LIBRARY_KIND} ${sources})
  target_include_directories(${lib} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${lib} PUBLIC ${below} Threads::Threads)
  set(WARGAME_LIBRARIES ${WARGAME_LIBRARIES} ${lib} PARENT_SCOPE)
  set(below ${lib} PARENT_SCOPE)
endfunction()

foreach(folder IN LISTS WARGAME_ENGINE_FOLDERS)
  if(folder STREQUAL "app")
    wargame_library(game_app app app/ui)
  else()
    wargame_library(game_${folder} ${folder})
  endif()
endforeach()
wargame_library(game_battle ${WARGAME_BATTLE_FOLDERS})
foreach(folder IN LISTS WARGAME_SCREEN_FOLDERS)
  wargame_library(game_${folder} ${folder})
endforeach()

# The platform layer is the only place that sees SDL, OpenAL, EGL, POSIX and
# the media libraries.
if(TARGET game_os)
  target_link_libraries(game_os PUBLIC PkgConfig::SDL2 PkgConfig::OPENAL OpenGL::EGL PkgConfig::FFMPEG ${CMAKE_DL_LIBS})
endif()
# Drawing code calls OpenGL and GLU directly.
if(TARGET game_gfx)
  target_link_libraries(game_gfx PUBLIC OpenGL::GL PkgConfig::GLU)
endif()

# Everything that links the game links the top library (and through it the
# whole set, in build order).
add_library(game_all INTERFACE)
target_include_directories(game_all INTERFACE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(game_all INTERFACE ${below}
  PkgConfig::SDL2 PkgConfig::OPENAL OpenGL::GL OpenGL::EGL PkgConfig::GLU PkgConfig::FFMPEG Threads::Threads ${CMAKE_DL_LIBS})
