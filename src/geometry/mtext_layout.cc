// Breaking plain MTEXT text into lines and placing each line as a TEXT.
#include "geometry/mtext_layout.h"

#include <cmath>
#include <cstddef>
#include <numbers>

#include "geometry/glyph_width.h"
#include "geometry/mtext_codes.h"

namespace travo {
namespace {

// A line fits when its estimated width exceeds the reference width by no more
// than this share, so that rounding never breaks a line that fits exactly.
constexpr double kFitTolerance = 1e-9;

// The baseline direction of the text as a unit vector, and its angle.
struct TextAxis {
  double x;
  double y;
  double degrees;  // from 0 up to 360
};

double normalised_degrees(double degrees) {
  degrees = std::fmod(degrees, 360.0);
  if (degrees < 0.0) degrees += 360.0;
  return degrees >= 360.0 ? 0.0 : degrees;
}

TextAxis text_axis(const MtextFrame& frame) {
  double length = std::hypot(frame.direction_x, frame.direction_y);
  if (frame.has_direction && length > 0.0) {
    double degrees = std::atan2(frame.direction_y, frame.direction_x) * 180.0 / std::numbers::pi;
    return {frame.direction_x / length, frame.direction_y / length, normalised_degrees(degrees)};
  }
  return {std::cos(frame.rotation), std::sin(frame.rotation),
          normalised_degrees(frame.rotation * 180.0 / std::numbers::pi)};
}

// Breaks the paragraphs of one MTEXT into lines, appending them to the
// caller's containers.
class LineBreaker {
 public:
  LineBreaker(const MtextFrame& frame, std::string& line_text, std::vector<TextLine>& lines)
      : unit_width_(kGlyphUnit * frame.height * (frame.width_factor > 0.0 ? frame.width_factor : 1.0)),
        limit_(frame.reference_width * (1.0 + kFitTolerance)),
        wraps_(frame.reference_width > 0.0),
        height_(frame.height),
        line_text_(line_text),
        lines_(lines) {}

  // Appends the lines of one paragraph (no kParagraphBreak in it).
  void break_paragraph(std::string_view paragraph);
  // Rows taken so far, blank ones included.
  int rows() const { return rows_; }

 private:
  bool fits(long units) const { return !wraps_ || static_cast<double>(units) * unit_width_ <= limit_; }
  // Advances `at` over the run of spaces (or of other characters) there;
  // returns the run's width units.
  long measure_run(std::string_view text, std::size_t& at, bool spaces) const;
  void end_line(std::string_view text, long units);

  double unit_width_;
  double limit_;
  bool wraps_;
  double height_;
  std::string& line_text_;
  std::vector<TextLine>& lines_;
  int rows_ = 0;
};

long LineBreaker::measure_run(std::string_view text, std::size_t& at, bool spaces) const {
  long units = 0;
  while (at < text.size()) {
    Glyph glyph = glyph_at(text, at);
    if (glyph.breakable != spaces) break;
    units += glyph.width;
    at += glyph.bytes;
  }
  return units;
}

void LineBreaker::break_paragraph(std::string_view paragraph) {
  std::size_t line_start = 0;
  std::size_t line_end = 0;
  long line_units = 0;
  std::size_t at = 0;
  while (at < paragraph.size()) {
    long space_units = measure_run(paragraph, at, true);
    if (at == paragraph.size()) break;
    std::size_t word_start = at;
    long word_units = measure_run(paragraph, at, false);
    if (line_end > line_start && !fits(line_units + space_units + word_units)) {
      end_line(paragraph.substr(line_start, line_end - line_start), line_units);
      line_start = word_start;
      line_units = word_units;
    } else {
      line_units += space_units + word_units;
    }
    line_end = at;
  }
  end_line(paragraph.substr(line_start, line_end - line_start), line_units);
}

void LineBreaker::end_line(std::string_view text, long units) {
  int row = rows_++;
  // No-break spaces at the end, and the spaces between them, are spaces at
  // the end all the same; each is as wide as a space.
  for (;;) {
    std::size_t size = text.ends_with(kNoBreakSpace) ? kNoBreakSpace.size() : text.ends_with(' ') ? 1 : 0;
    if (size == 0) break;
    text.remove_suffix(size);
    units -= kNarrowGlyph;
  }
  if (text.empty()) return;
  std::size_t begin = line_text_.size();
  // The text between no-break spaces copied whole, each no-break space as
  // a space.
  for (;;) {
    const std::size_t no_break = text.find(kNoBreakSpace);
    line_text_.append(text.substr(0, no_break));
    if (no_break == std::string_view::npos) break;
    line_text_ += ' ';
    text.remove_prefix(no_break + kNoBreakSpace.size());
  }
  TextLine line{};
  line.text = std::string_view(line_text_).substr(begin);
  line.row = row;
  line.height = height_;
  line.width = static_cast<double>(units) * unit_width_;
  lines_.push_back(line);
}

// How far the first baseline lies above the insertion point, for attachment
// row 0 (top), 1 (middle) or 2 (bottom).
double first_baseline(int attachment_row, int rows, double height, double pitch) {
  double block_below_top = height + (rows - 1) * pitch;
  if (attachment_row == 0) return -height;
  if (attachment_row == 1) return block_below_top / 2.0 - height;
  return (rows - 1) * pitch;
}

void place_lines(const MtextFrame& frame, int rows, std::vector<TextLine>& lines) {
  int attachment = frame.attachment >= kAttachTopLeft && frame.attachment <= kAttachBottomRight
                       ? frame.attachment
                       : kAttachTopLeft;
  int column = (attachment - 1) % 3;  // kJustifyLeft, kJustifyCentre, kJustifyRight in turn
  double pitch = kLinePitch * frame.height * (frame.line_spacing > 0.0 ? frame.line_spacing : 1.0);
  double top = first_baseline((attachment - 1) / 3, rows, frame.height, pitch);
  TextAxis axis = text_axis(frame);
  for (TextLine& line : lines) {
    double up = top - line.row * pitch;
    double along = -line.width * column / 2.0;
    line.points.alignment_x = frame.insertion_x - axis.y * up;
    line.points.alignment_y = frame.insertion_y + axis.x * up;
    line.points.insertion_x = line.points.alignment_x + axis.x * along;
    line.points.insertion_y = line.points.alignment_y + axis.y * along;
    line.justification = column;
    line.rotation = axis.degrees;
  }
}

}  // namespace

void lay_out_mtext(const MtextFrame& frame, std::string_view plain, std::string& line_text,
                   std::vector<TextLine>& lines) {
  line_text.clear();
  line_text.reserve(plain.size());  // every line is a part of plain, so views stay put
  lines.clear();
  LineBreaker breaker(frame, line_text, lines);
  std::size_t start = 0;
  for (;;) {
    std::size_t end = plain.find(kParagraphBreak, start);
    breaker.break_paragraph(plain.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  place_lines(frame, breaker.rows(), lines);
}

}  // namespace travo
