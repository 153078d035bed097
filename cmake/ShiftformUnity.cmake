# Unity build: each target compiles its sources in batches of eight, one translation unit per
# batch, so the standard library, glm, gtest and our own headers are parsed once a batch instead of
# once a file. A clean build (what the continuous integration does, three times) takes a fraction
# of the time; an edit recompiles its batch.
#
# Files of one batch share a translation unit, so two files that each define the same name in an
# anonymous namespace (a `State`, a `kDt`, a helper of the same signature) clash, and a file-local
# name hides a class of the same name from the files after it (AdTrialScenes.cpp's `Camera()`).
# Such a file is listed here and compiled on its own. The batches differ between presets (a file
# with its own compile options is left out of them), so when a new file clashes in any preset
# ("redefinition of ...", "no matching function" in a Unity/unity_N_cxx.cxx), add it below.
# -DSHIFTFORM_UNITY_BUILD=OFF builds file by file.
set(SHIFTFORM_UNITY_ALONE
  src/content/AdTrialScenes.cpp
  src/content/ControlsScreen.cpp
  src/content/DisplayPage.cpp
  src/frontend/ControlsSettings.cpp
  src/level/PlayArea.cpp
  src/platform/services/AdMobBannerView.cpp
  src/platform/services/AdMobNetwork.cpp
  src/platform/services/Analytics.cpp
  src/platform/services/AppLovinSdk.cpp
  src/platform/services/Toasts.cpp
  src/platform/services/VideoAdNetwork.cpp
  src/player/PlayerController.cpp
  tests/app/BrokenInputRunTest.cpp
  tests/app/FrontDoorRunTest.cpp
  tests/app/HeadlessRunTest.cpp
  tests/frontend/DisplaySettingsTest.cpp
  tests/platform/nav/NavMeshTest.cpp
  tests/platform/physics/CharacterMoverTest.cpp
  tests/platform/physics/CharacterOpenGroundTest.cpp
  tests/platform/physics/PhysicsWorldTest.cpp
  bench/EnemyWorkloadBench.cpp
  bench/MenuFrameBench.cpp
  bench/NavBench.cpp
  bench/PeerSearchBench.cpp
  bench/SceneLoadBench.cpp
)

# Marks the listed files in every folder that defines targets (a source property is per folder).
function(shiftform_unity_alone)
  set(files)
  foreach(f IN LISTS SHIFTFORM_UNITY_ALONE)
    list(APPEND files "${PROJECT_SOURCE_DIR}/${f}")
  endforeach()
  foreach(dir IN ITEMS src tests fuzz bench)
    if(IS_DIRECTORY "${PROJECT_BINARY_DIR}/${dir}")
      set_source_files_properties(${files} DIRECTORY "${dir}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()
