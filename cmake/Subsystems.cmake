# Each folder under src/ is one static library made of the .cpp files directly
# inside it (src/app/ui is its own library, not part of src/app). Libraries may
# call each other in both directions where the design needs it (the Environment
# owns the widget tree), so everything that links the game links the whole set
# as one rescanned group.
set(WARGAME_SUBSYSTEMS
  os platform gfx app/ui app model map battle turns soldier unit vehicle
  combat ai scene hud editor frontend)

set(WARGAME_LIBRARIES "")
foreach(sub IN LISTS WARGAME_SUBSYSTEMS)
  string(REPLACE "/" "_" lib "game_${sub}")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${sub}/*.cpp)
  if(sources)
    add_library(${lib} STATIC ${sources})
    target_include_directories(${lib} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${lib} PUBLIC Threads::Threads)
    list(APPEND WARGAME_LIBRARIES ${lib})
  endif()
endforeach()

# The platform layer is the only place that sees SDL, OpenAL, EGL, POSIX and
# the media libraries.
if(TARGET game_os)
  target_link_libraries(game_os PUBLIC PkgConfig::SDL2 PkgConfig::OPENAL OpenGL::EGL PkgConfig::FFMPEG ${CMAKE_DL_LIBS})
endif()

add_library(game_all INTERFACE)
target_include_directories(game_all INTERFACE ${CMAKE_SOURCE_DIR}/src)
if(WARGAME_LIBRARIES)
  string(REPLACE ";" "," group "${WARGAME_LIBRARIES}")
  target_link_libraries(game_all INTERFACE "$<LINK_GROUP:RESCAN,${group}>")
endif()
target_link_libraries(game_all INTERFACE
  PkgConfig::SDL2 PkgConfig::OPENAL OpenGL::GL OpenGL::EGL PkgConfig::GLU PkgConfig::FFMPEG Threads::Threads
  ${CMAKE_DL_LIBS})
