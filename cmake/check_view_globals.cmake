# Checks that no page reaches for a process-wide object: under src/view/, only the shell (which builds the set of
# services it hands the pages) and the window service's own files name the accessors below, call them or take
# their address. Run as a test:
#   cmake -DSOURCE_DIR=<top of the tree> -P cmake/check_view_globals.cmake
# Fails with one line per use (file:line and the accessor). Comment lines are not read.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR not set")
endif()

set(accessors
  qorControlViewModelProvider corvaneListManager corvaneManager firmwareUpdateServiceProvider firmwareService
  micTestServiceProvider micTestRun stateHolders globalState themeDataProvider myColorPrimaryProvider windowService
  navigationProvider settingSubDisplayProvider localeProvider diagnosticProvider pombitMenuHighlightProvider
  speakerSettingNoticeProvider loadingProgressProvider loadingProvider bluetoothAdapterProvider
  forceDisplayCheckingForReadyProvider bluetoothPairingGuidanceProvider privacyPolicyAgreementNotifier
  lumenfallModelConnectedNotifier duskmireModelConnectedNotifier pombitAnimationNotifier pombitAppearanceNotifier
  receiverRepository usbHidManager bleManager hidBackend hidPoller encryptedStore preferencesStore versionFiles
)
# Classes whose one object is reached as Class::instance().
set(singletons
  AppSettingsRepository WindowSettingsRepository DeviceSettingsRepository UISettingsRepository GlobalStateManager
  WavFileManager
)
list(JOIN accessors "|" names)
list(JOIN singletons "|" classes)
set(space "[ \t\r\n]*")
# A call (also written ::name() or split over lines), the accessor's address, or Class::instance(). A member of
# that name (x.name(), p->name(), Other::name()) is not one.
set(call "(^|[^A-Za-z0-9_.>:]|[^A-Za-z0-9_:]::)(${names})${space}\\(${space}\\)")
# The address is taken after an operator or return (after a type, & declares a reference).
set(address "(^|[=(,{}?:!|]|return)${space}&${space}(::)?(${names})([^A-Za-z0-9_(]|$)")
set(instance "(^|[^A-Za-z0-9_:]|[^A-Za-z0-9_:]::)(${classes})${space}::${space}instance${space}\\(${space}\\)")
set(pattern "${call}|${address}|${instance}")

# Paths under src/view/ that may: the shell, and the window service with the window it serves.
set(allowed_prefix "shell/")
set(allowed view/util/window_service.h view/util/window_service.cpp view/util/app_window.cpp)

set(errors)
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/view/*.h ${SOURCE_DIR}/src/view/*.cpp)
foreach(f ${files})
  if(f MATCHES "^view/${allowed_prefix}" OR f IN_LIST allowed)
    continue()
  endif()
  # Read whole, with list separators and brackets made harmless; comment lines are emptied (the line count
  # stays), then every use is found in the whole text, so a call split over lines is one.
  file(READ ${SOURCE_DIR}/src/${f} text)
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  string(REGEX REPLACE "(^|\n)[ \t]*//[^\n]*" "\\1" text "${text}")
  set(line 1)
  while(TRUE)
    string(REGEX MATCH "${pattern}" hit "${text}")
    if(hit STREQUAL "")
      break()
    endif()
    string(FIND "${text}" "${hit}" at)
    string(SUBSTRING "${text}" 0 ${at} before)
    # The match may begin with the character before the name (a line end among them).
    string(REGEX MATCH "^[^A-Za-z&:]+" lead "${hit}")
    string(REGEX MATCHALL "\n" ends "${before}${lead}")
    list(LENGTH ends n)
    math(EXPR n "${line} + ${n}")
    string(REGEX REPLACE "^[^&]*return" "" shown "${hit}")
    string(REGEX MATCH "&?${space}(::)?[A-Za-z_]+(${space}::${space}instance)?(${space}\\(${space}\\))?" shown
           "${shown}")
    string(REGEX REPLACE "[ \t\r\n]+" "" shown "${shown}")
    list(APPEND errors "src/${f}:${n}: ${shown}")
    # Go on after the match.
    string(LENGTH "${hit}" length)
    math(EXPR after "${at} + ${length}")
    string(SUBSTRING "${text}" 0 ${after} done)
    string(REGEX MATCHALL "\n" ends "${done}")
    list(LENGTH ends k)
    math(EXPR line "${line} + ${k}")
    string(SUBSTRING "${text}" ${after} -1 text)
  endwhile()
endforeach()

if(errors)
  list(LENGTH errors ne)
  list(JOIN errors "\n" text)
  message(FATAL_ERROR "${ne} uses of process-wide objects in the pages (hand them in through PageServices):\n${text}")
endif()
