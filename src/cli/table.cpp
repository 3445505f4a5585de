/*
 * Turns typed cells into text and writes them in one of three table formats. Tab-separated values
 * and JSON go out as Row is called, while aligned columns are held until Finish, because their
 * widths depend on all the rows. The constructor writes what must stand before the first streamed
 * row. Put drops the result of fwrite, so a failed write comes to light in Finish, through the
 * flush and the stream's error flag.
 */
#include "cli/table.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>

#include "cli/escape.h"
#include "cli/output_flags.h"
#include "platform/dosfs.h"
#include "platform/tty.h"

namespace {

std::string JsonValue(const TableCell& cell) {
  switch (cell.kind) {
    case TableCell::Kind::Text: return JsonString(cell.text);
    case TableCell::Kind::Number: {
      // JSON has no literal for these three texts from RealCell; other number texts go out as they
      // are, without quotes.
      const bool finite = cell.text != "nan" && cell.text != "inf" && cell.text != "-inf";
      return finite ? cell.text : "null";
    }
    case TableCell::Kind::Empty: break;
  }
  return "null";
}

}  // namespace

std::optional<TableFormat> ParseTableFormat(std::string_view name) {
  if (name == "tsv") return TableFormat::Tsv;
  if (name == "table") return TableFormat::Table;
  if (name == "json") return TableFormat::Json;
  return std::nullopt;
}

TableFormat ChooseTableFormat(const std::string& forced, std::FILE* out) {
  // A name that is not one of the three formats is not refused here but falls through to the
  // choice by terminal.
  if (const auto f = ParseTableFormat(forced)) return *f;
  return IsTerminal(out) ? TableFormat::Table : TableFormat::Tsv;
}

TableCell TextCell(std::string text) { return {TableCell::Kind::Text, std::move(text)}; }

TableCell IntCell(int64_t value) { return {TableCell::Kind::Number, std::to_string(value)}; }

TableCell RealCell(double value) {
  if (std::isnan(value)) return {TableCell::Kind::Number, "nan"};
  if (std::isinf(value)) return {TableCell::Kind::Number, value > 0 ? "inf" : "-inf"};
  // The longest shortest form of a double takes 24 characters, as in -2.2250738585072014e-308, so
  // to_chars cannot run out of room.
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return {TableCell::Kind::Number, std::string(buffer, r.ptr)};
}

TableWriter::TableWriter(std::FILE* out, TableFormat format, std::vector<std::string> columns)
    : out_(out), format_(format), columns_(std::move(columns)) {
  if (format_ == TableFormat::Tsv && !RunOutputFlags().noHeader) {
    std::string line;
    for (size_t i = 0; i < columns_.size(); ++i) line += (i > 0 ? "\t" : "") + columns_[i];
    Put(line + "\n");
  } else if (format_ == TableFormat::Json) {
    Put("[");
  }
}

TableWriter::~TableWriter() {
  // Closes a table that was left early, so a JSON array still gets its bracket; a write error is
  // lost on this path.
  if (!finished_) Finish();
}

void TableWriter::Put(std::string_view text) { std::fwrite(text.data(), 1, text.size(), out_); }

void TableWriter::Row(const std::vector<TableCell>& cells) {
  switch (format_) {
    case TableFormat::Tsv: {
      std::string line;
      for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) line += '\t';
        line += EscapedText(cells[i].text);
      }
      Put(line + "\n");
      break;
    }
    case TableFormat::Json: {
      // The comma goes before every object but the first, so no row needs to know whether another
      // follows.
      std::string line = rows_ > 0 ? ",\n {" : "\n {";
      for (size_t i = 0; i < cells.size() && i < columns_.size(); ++i) {
        if (i > 0) line += ", ";
        line += JsonString(columns_[i]) + ": " + JsonValue(cells[i]);
      }
      Put(line + "}");
      break;
    }
    case TableFormat::Table: held_.push_back(cells); break;
  }
  ++rows_;
}

std::string TableWriter::Finish() {
  finished_ = true;
  if (format_ == TableFormat::Json) Put(rows_ > 0 ? "\n]\n" : "]\n");
  if (format_ == TableFormat::Table) {
    // Names and texts to the left, numbers to the right, two blanks between columns.
    // Widths are what a terminal shows: Größe is five columns, not seven bytes.
    std::vector<size_t> width(columns_.size());
    const bool header = !RunOutputFlags().noHeader;
    for (size_t i = 0; i < columns_.size(); ++i) width[i] = header ? DisplayWidth(columns_[i]) : 0;
    // Escaping can lengthen a text, so it is done in place before measuring, and the padding later
    // sees the same text.
    for (auto& row : held_)
      for (size_t i = 0; i < row.size() && i < width.size(); ++i) {
        row[i].text = EscapedText(row[i].text);
        width[i] = std::max(width[i], DisplayWidth(row[i].text));
      }
    auto line = [&](const std::vector<TableCell>& row) {
      std::string text;
      for (size_t i = 0; i < row.size() && i < width.size(); ++i) {
        // The subtraction is unsigned and relies on width covering every line printed. Without a
        // header the names are left unmeasured, so they must not be printed either.
        const std::string pad(width[i] - DisplayWidth(row[i].text), ' ');
        if (i > 0) text += "  ";
        text += row[i].kind == TableCell::Kind::Number ? pad + row[i].text : row[i].text + pad;
      }
      // Empty cells at the end leave no blanks behind.
      text.erase(text.find_last_not_of(' ') + 1);
      Put(text + "\n");
    };
    std::vector<TableCell> names;
    for (size_t i = 0; i < columns_.size(); ++i) {
      // A column of numbers has its name over the right end of its figures.
      const bool numbers = !held_.empty() && std::all_of(held_.begin(), held_.end(), [i](const auto& row) {
        // Empty cells do not break a column of numbers, but a row too short to reach the column
        // does.
        return i < row.size() && row[i].kind != TableCell::Kind::Text;
      });
      names.push_back({numbers ? TableCell::Kind::Number : TableCell::Kind::Text, columns_[i]});
    }
    if (header) line(names);
    for (const auto& row : held_) line(row);
    held_.clear();
  }
  // Cleared so that an old errno is not taken for the cause. If only ferror reports an earlier
  // failure, errno may still be 0, and EIO stands in.
  errno = 0;
  if (std::fflush(out_) != 0 || std::ferror(out_)) return dosfs::Reason(errno != 0 ? errno : EIO);
  return {};
}
