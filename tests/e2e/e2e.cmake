# The end-to-end driver, vq3k-e2e.exe: a Windows console program that drives the real
# installer through its window (tests/e2e/run-e2e.sh runs it under Wine). It reads the
# installer's list file through the installer's own descrambler and checksum (the
# installlist layer, with the win32 runtime backend and the allocations).
add_executable(vq3k-e2e
  ${CMAKE_SOURCE_DIR}/tests/e2e/disk.cpp
  ${CMAKE_SOURCE_DIR}/tests/e2e/fault_scenarios.cpp
  ${CMAKE_SOURCE_DIR}/tests/e2e/file_hold.cpp
  ${CMAKE_SOURCE_DIR}/tests/e2e/installer_window.cpp
  ${CMAKE_SOURCE_DIR}/tests/e2e/list_view.cpp
  ${CMAKE_SOURCE_DIR}/tests/e2e/process_start.cpp
  ${CMAKE_SOURCE_DIR}/tests/e2e/scenarios.cpp
  ${CMAKE_SOURCE_DIR}/tests/e2e/scenarios_crafted.cpp
  ${CMAKE_SOURCE_DIR}/tests/e2e/scenarios_keyboard.cpp
  ${CMAKE_SOURCE_DIR}/tests/e2e/scenarios_locales.cpp
  ${CMAKE_SOURCE_DIR}/tests/e2e/scenarios_records.cpp
  ${CMAKE_SOURCE_DIR}/tests/e2e/scenarios_stopped.cpp
  ${CMAKE_SOURCE_DIR}/tests/e2e/scenarios_windows.cpp
  ${CMAKE_SOURCE_DIR}/tests/e2e/steps.cpp
  ${CMAKE_SOURCE_DIR}/tests/e2e/suite.cpp
  ${CMAKE_SOURCE_DIR}/tests/e2e/wait.cpp)
target_link_libraries(vq3k-e2e PRIVATE vq3k_layer_installlist vq3k_rtl vq3k_allocate user32 gdi32 psapi)
target_link_options(vq3k-e2e PRIVATE -static)
