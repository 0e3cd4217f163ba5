/* The parent's own library, whose target name Numvale must not take. */
const char* parent_greeting(void) { return "parent"; }
