// The one home of stb_image's implementation. Only the formats creatives come in are compiled; the size
// limit is Texture::Decode's, so its refusal can say what it refused.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>
