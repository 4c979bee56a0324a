/* The image decoder and encoder compiled from their packaged headers, for the fuzz build only: there
   they carry the coverage instrumentation of the project's own code, so that the image target is
   steered through the decoder instead of stopping at its entry. Other builds link the packaged
   library. */
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
