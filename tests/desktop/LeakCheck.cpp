// Read by LeakSanitizer in the sanitizer build: what the system's libraries keep for the life of
// the process once an X display has been opened is listed beside this file.
extern "C" const char* __lsan_default_options() {
    return "suppressions=" KELTO_LSAN_SUPPRESSIONS;
}
