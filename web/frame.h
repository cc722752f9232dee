// The frame that the web build's OpenGL records, the way sokol_gl records one: the program's
// immediate-mode blocks become one vertex array and one list of draws, in memory made once, which
// the page (gl_web.js) uploads in one go and replays at the swap.
#pragma once

#include <cstdint>

namespace webgl {

// WebGL's primitives, as OpenGL numbers them.
constexpr std::uint32_t kPoints = 0x0000;
constexpr std::uint32_t kLineStrip = 0x0003;
constexpr std::uint32_t kTriangles = 0x0004;

// Room for one frame: three line strips of 1000 points as ribbons of 6 vertices a segment and
// twelve dots, then, kept apart at the end of the vertex array (from kTextFirst on), a caption
// line of rectangles, each with room to spare. What does not fit is not drawn, and the frame says
// so (overflowed).
constexpr std::uint32_t kMaxVertices = 32768;
constexpr std::uint32_t kTextFirst = kMaxVertices - 8192;
constexpr std::uint32_t kMaxDraws = 64;
constexpr std::uint32_t kMaxGiven = 4096;
constexpr std::uint32_t kMaxBlocks = 32;
constexpr std::uint32_t kMaxCaption = 128;

// One draw: `count` vertices of the vertex array from `first` on as `mode`, in `colour`; points
// `pointSize` device pixels across, round with their alpha falling off over the last device pixel
// when `roundSize` is not 0.
struct Draw {
  std::uint32_t mode, first, count;
  float colour[3];
  float pointSize, roundSize;
};

// One glBegin/glEnd block as the program gave it: `count` x, y pairs of `given` from `first` on,
// with its mode, colour and point size.
struct Block {
  std::uint32_t mode, first, count;
  float colour[3];
  float pointSize;
};

// The frame, readable from the page at the swap: JavaScript finds it at the address that
// webGLStartFrame() is given, as 32-bit words, floats and addresses in the program's memory, each
// field at the word that layout() names. The page sets the first two before the frame: the
// density (device pixels per CSS pixel) and the drawing buffer's width in device pixels.
struct Frame {
  float density = 1;
  float bufferWidth = 720;
  float clearColour[4] = {0, 0, 0, 0};
  float projection[4] = {-1, 1, -1, 1};  // left, right, bottom, top
  std::uint32_t blend = 0, blendSource = 1, blendDestination = 0;
  std::uint32_t cleared = 0;  // whether the frame started and can be drawn
  std::uint32_t vertexCount = 0;
  float* vertices;  // x, y pairs in view units
  std::uint32_t drawCount = 0;
  Draw* draws;
  std::uint32_t blockCount = 0;
  Block* blocks;
  float* given;  // the blocks' x, y pairs
  std::uint32_t captionLength = 0;
  unsigned char* caption;  // Latin-1, a byte a character
  std::uint32_t captionChanged = 0;
  std::uint32_t overflowed = 0;
  // The text's vertices, from vertex textFirst on, and whether they differ from the last frame's
  // (the page uploads them only then).
  std::uint32_t textFirst = kTextFirst, textCount = 0, textChanged = 0;
  // The recorder's own: where the next character goes, and the draw of its line.
  int textX = 0, textY = 0;
  std::uint32_t textDraw = 0;
};

// The frame's memory, made once for the life of the program.
Frame& frame();
// Where the page finds each field of the frame, of a draw and of a block, by name: the word it
// starts at, and each struct's size in words, as JSON made from the structs themselves.
const char* layout();

// Starts a frame: the lists are emptied, the state is kept.
void beginFrame(Frame& frame);
// Records a block of `count` x, y pairs: a line strip as a ribbon of triangles one CSS pixel wide,
// each segment lengthened by half its width at both ends so that consecutive ones overlap at their
// joints; points as they are, as many view units across as `pointSize` (round if `smooth`).
void addBlock(Frame& frame, std::uint32_t mode, const float* xy, std::uint32_t count,
              const float colour[3], float pointSize, bool smooth);
// Starts a line of bitmap text at x, y of the view in `colour`.
void startText(Frame& frame, int x, int y, const float colour[3]);
// Adds a character of Helvetica 18 at the text's place and moves the place on by its width: each
// row's run of set pixels becomes a rectangle, each pixel a square view unit.
void addCharacter(Frame& frame, int character);
// Ends the frame: whether the caption and the text's vertices differ from the last frame's.
void endFrame(Frame& frame);

}  // namespace webgl
