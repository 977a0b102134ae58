#ifdef __SANITIZE_ADDRESS__
// Qt unloads the OpenGL driver with the application object, and what the driver's globals pointed to
// then counts as leaked, from an address that no suppression can name. So nothing is unloaded.
extern "C" __attribute__((visibility("default"))) int dlclose(void* /*library*/) { return 0; }
#endif
