#pragma once
// A texture on the GPU, made from an RGBA picture. Repeats and filters linearly with mipmaps, which
// suits scrolling ground textures and UI pictures alike.

class Texture;

class GlTexture {
public:
    explicit GlTexture(const Texture& picture, bool repeat = true);
    GlTexture(int width, int height);  // blank, for pictures written piecewise (the font atlas)
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    // Replaces a rectangle of rows (RGBA, top row first) without touching the rest; a picture's
    // smaller mipmap levels are made again from it.
    void Update(int x, int y, int width, int height, const unsigned char* rgba);
    void Bind(int unit = 0) const;
    unsigned id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    unsigned id_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool mipmapped_ = false;
};
