# Checks the process-wide objects below the view: the model and app layers are handed the run's objects
# (docs/ARCHITECTURE.md, "Process-wide objects"), so under src/model no file calls their accessors or takes
# their address, and in the app layer only the files that build the run's objects do; and no class anywhere
# under src/ keeps state in a static data member, apart from the ones listed below (each in
# docs/ARCHITECTURE.md). Run as a test:
#   cmake -DSOURCE_DIR=<top of the tree> -P cmake/check_layer_globals.cmake
# Fails with one line per use (file:line and what). Comment lines are not read; a declaration or definition of
# an accessor is not a use.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR not set")
endif()

# The run's objects and the stores, backend and poller they are built over.
set(accessors
  corvaneManager corvaneListManager receiverRepository usbHidManager bleManager hidBackend hidPoller
  encryptedStore preferencesStore qorControlViewModelProvider firmwareUpdateServiceProvider
  micTestServiceProvider micTestRun stateHolders globalState themeDataProvider myColorPrimaryProvider versionFiles
)
# The app-layer files that build the run's objects over those accessors (and the repositories' opening of the
# shared preferences store).
set(composition
  services/device_objects.cpp view_model/qor_control_view_model.cpp view_model/firmware_update_service.cpp
  services/mic_test/mic_test_run.cpp state/providers.cpp state/global_state_manager.cpp
  state/theme/app_theme.cpp repositories/base_preferences_repository.cpp
)
# Static data members that stay: "<file under src/>:<member>".
set(allowed_statics
  model/managers/usb_hid_callbacks.h:onConnected
  model/managers/usb_hid_callbacks.h:onDisconnected
  repositories/base_preferences_repository.h:_preferences
  state/preferences_service.h:_initialized
  view/firmware/firmware_update_screen.h:isPickingFile
  view/firmware/firmware_update_screen.h:isWindowCloseDialogShown
)

list(JOIN accessors "|" names)
set(space "[ \t]*")
set(call "(^|[^A-Za-z0-9_.>:]|[^A-Za-z0-9_:]::)(${names})${space}\\(${space}\\)")
set(address "(^|[=(,{}?:!|]|return)${space}&${space}(::)?(${names})([^A-Za-z0-9_(]|$)")
# A declaration or definition: a type, then & or *, then the name and an empty parameter list.
set(declaration "^[A-Za-z_][A-Za-z0-9_:<>, ]*[&*]${space}(${names})${space}\\(${space}\\)${space}(;|\\{|$)")
# A static data member: static (inline) <type> name [= ...|{...}]; not const, constexpr or a function.
set(static_member "^[ \t]*(inline[ \t]+)?static[ \t]+(inline[ \t]+)?([A-Za-z_][A-Za-z0-9_:<>, *&]*)[ \t*&]+([A-Za-z_][A-Za-z0-9_]*)[ \t]*(=[^;(]*|\\{[^}]*\\})?;")

set(errors)
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
foreach(f ${files})
  set(layer "")
  if(f MATCHES "^model/")
    set(layer model)
  elseif(f MATCHES "^(services|view_model|state|repositories|l10n)/" AND NOT f IN_LIST composition)
    set(layer app)
  endif()
  file(STRINGS ${SOURCE_DIR}/src/${f} lines)
  set(n 0)
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    if(line MATCHES "^[ \t]*//")
      continue()
    endif()
    if(layer AND NOT line MATCHES "${declaration}")
      if(line MATCHES "${call}")
        list(APPEND errors "src/${f}:${n}: ${CMAKE_MATCH_2}() in the ${layer} layer")
      elseif(line MATCHES "${address}")
        list(APPEND errors "src/${f}:${n}: &${CMAKE_MATCH_3} in the ${layer} layer")
      endif()
    endif()
    if(f MATCHES "\\.h$" AND line MATCHES "${static_member}")
      set(type "${CMAKE_MATCH_3}")
      set(member "${CMAKE_MATCH_4}")
      if(NOT type MATCHES "(^|[ \t])(const|constexpr)([ \t]|$)" AND NOT "${f}:${member}" IN_LIST allowed_statics)
        list(APPEND errors "src/${f}:${n}: static data member ${member}")
      endif()
    endif()
  endforeach()
endforeach()

if(errors)
  list(LENGTH errors ne)
  list(JOIN errors "\n" text)
  message(FATAL_ERROR "${ne} process-wide objects reached or kept below the view (hand them in; see docs/ARCHITECTURE.md):\n${text}")
endif()
message(STATUS "no process-wide objects reached or kept below the view")
