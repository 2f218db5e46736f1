// Sanitizer settings for programs that host a Java VM, built in so they hold however the test is
// started (ctest, by hand, a debugger). Without a sanitizer these hooks are never called.
//
// The VM catches SIGSEGV itself (implicit null checks, stack banging) and needs its handler to
// win over AddressSanitizer's. It also allocates for the life of the process and frees nothing at
// exit, which the leak check must not count against the game's code.

extern "C" {

const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1";
}

const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\n"
           "leak:libjava.so\n"
           "leak:libjli.so\n";
}

}  // extern "C"
