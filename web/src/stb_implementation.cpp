// The stb functions the renderer calls (text, PNG writing). On the desktop they come from
// Debian's libstb; here they are compiled in, from the same headers.
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>
