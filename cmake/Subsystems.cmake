# Each folder under src/ is one static library made of the .cpp files directly
# inside it; src/app/ui, the widget toolkit, belongs to the app library. The
# libraries are listed in build order, and each links the one below it (and so
# everything below): a library may use only the ones below it, so an include
# that points up fails to link. The application object sits on top.
set(WARGAME_SUBSYSTEMS
  os platform gfx app model map battle turns soldier unit vehicle
  combat ai scene hud editor frontend application)

set(WARGAME_LIBRARIES "")
set(below "")
foreach(sub IN LISTS WARGAME_SUBSYSTEMS)
  set(lib "game_${sub}")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${sub}/*.cpp)
  if(sub STREQUAL "app")
    file(GLOB ui_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/ui/*.cpp)
    list(APPEND sources ${ui_sources})
  endif()
  if(sources)
    add_library(${lib} STATIC ${sources})
    target_include_directories(${lib} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${lib} PUBLIC ${below} Threads::Threads)
    list(APPEND WARGAME_LIBRARIES ${lib})
    set(below ${lib})
  endif()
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
