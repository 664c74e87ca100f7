# What the Windows build is and lacks. Debian has no MinGW build of Qt, mimalloc, uchardet or
# iconv: the window is left out, and so are the benchmarks, the conformance test (a shell
# script) and the Debian package; inputs in other encodings than UTF-8 are read with the
# system's code pages and are not detected.
if(LUMARO_WINDOW OR LUMARO_BENCH OR LUMARO_SANITIZE)
  message(FATAL_ERROR "The Windows build is configured with "
                      "-DLUMARO_WINDOW=OFF -DLUMARO_BENCH=OFF -DLUMARO_SANITIZE=OFF "
                      "(scripts/windows.sh does)")
endif()
message(STATUS "Windows build: no window, no benchmarks, no Debian package")
message(STATUS "Windows build: no mimalloc: the programs use the C library's allocator")
message(STATUS "Windows build: no encoding detection (uchardet); named encodings are read "
               "with the system's code pages (MultiByteToWideChar), not iconv")
message(STATUS "Windows build: see the README's \"What the Windows build lacks\"")
# Unicode file names and wide-character system calls throughout; the headers without the
# parts the programs never use.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
if(MINGW)
  # The compiler's run-time libraries linked in, so that a program runs without DLLs beside
  # it (and under Wine without looking for them).
  add_link_options(-static)
endif()
