// The one home of stb_image_write's implementation; PNG to memory is all the game needs.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
