/* An ordinary shared object that is no image plug-in. */
__attribute__((visibility("default"))) int OrdinaryAnswer(void) { return 42; }
