# Checks that no page reaches for a process-wide object: under src/view/, only the shell (which builds the set of
# services it hands the pages) and the window service's own files name the accessors below. Run as a test:
#   cmake -DSOURCE_DIR=<top of the tree> -P cmake/check_view_globals.cmake
# Fails with one line per use (file:line and the accessor). Comment lines are not read.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR not set")
endif()

set(accessors
  qorControlViewModelProvider corvaneListManager corvaneManager firmwareUpdateServiceProvider firmwareService
  micTestServiceProvider stateHolders globalState themeDataProvider myColorPrimaryProvider windowService
  navigationProvider settingSubDisplayProvider localeProvider diagnosticProvider pombitMenuHighlightProvider
  speakerSettingNoticeProvider loadingProgressProvider loadingProvider bluetoothAdapterProvider
  forceDisplayCheckingForReadyProvider bluetoothPairingGuidanceProvider privacyPolicyAgreementNotifier
  lumenfallModelConnectedNotifier duskmireModelConnectedNotifier pombitAnimationNotifier pombitAppearanceNotifier
)
list(JOIN accessors "|" names)
set(pattern "(^|[^A-Za-z0-9_.>:])(${names})[ \t]*\\(\\)|(AppSettingsRepository|WindowSettingsRepository)::instance[ \t]*\\(\\)")

# Paths under src/view/ that may: the shell, and the window service with the window it serves.
set(allowed_prefix "shell/")
set(allowed view/util/window_service.h view/util/window_service.cpp view/util/app_window.cpp)

set(errors)
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/view/*.h ${SOURCE_DIR}/src/view/*.cpp)
foreach(f ${files})
  if(f MATCHES "^view/${allowed_prefix}" OR f IN_LIST allowed)
    continue()
  endif()
  # Read whole and split at line ends (a semicolon would split a list element).
  file(READ ${SOURCE_DIR}/src/${f} text)
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(n 0)
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    if(line MATCHES "^[ \t]*//")
      continue()
    endif()
    if(line MATCHES "${pattern}")
      string(REGEX MATCH "${pattern}" hit "${line}")
      string(REGEX REPLACE "^[^A-Za-z]+" "" hit "${hit}")
      list(APPEND errors "src/${f}:${n}: ${hit}")
    endif()
  endforeach()
endforeach()

if(errors)
  list(LENGTH errors ne)
  list(JOIN errors "\n" text)
  message(FATAL_ERROR "${ne} uses of process-wide objects in the pages (hand them in through PageServices):\n${text}")
endif()
