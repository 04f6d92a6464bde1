// Sanitizer settings built into every sanitised program of the project (the game, the
// tools, the test programs, the fuzz targets), so that a run by hand, through ctest or
// through `make fuzz` gets the same. What a person sets in ASAN_OPTIONS or UBSAN_OPTIONS
// is read after these: it adds to them, and wins where it names the same flag.

extern "C" {

// GCC 12's sanitizer runtime (and LLVM's up to 16) intercepts __tls_get_addr and, when a
// thread's dynamic TLS block happens to start at a particular offset in its page, takes it
// for an old glibc's block header; the leak checker's tracer then scans a bogus range and
// crashes at exit. Mesa's rendering threads make that depend on the machine's core count and
// library versions. Leak checking itself stays on.
const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

// A report of undefined behaviour without its stack does not say which caller fed it the
// bad value.
const char* __ubsan_default_options() { return "print_stacktrace=1"; }

}
