/* The image writer compiled from its packaged header, for the fuzz build only: there it carries the
   coverage instrumentation of the project's own code. Other builds link the packaged library.
   Images are read by libpng and libjpeg, never by this library. */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
