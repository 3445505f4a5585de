#pragma once
// The tables the batch commands write: a row of column names, then one row per file, as
// tab-separated values (for other programs), as aligned columns (for a person at a
// terminal) or as JSON (an array of one object per row).
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TableFormat { Tsv, Table, Json };

// "tsv", "table" or "json".
std::optional<TableFormat> ParseTableFormat(std::string_view name);
// The forced format, else aligned columns on a terminal and tab-separated values elsewhere.
TableFormat ChooseTableFormat(const std::string& forced, std::FILE* out);

struct TableCell {
  enum class Kind { Text, Number, Empty };
  Kind kind = Kind::Empty;
  std::string text;
};
TableCell TextCell(std::string text);
TableCell IntCell(int64_t value);
// The shortest decimal form that reads back as the very same value; a value that is not
// finite is "nan", "inf" or "-inf" (null in JSON).
TableCell RealCell(double value);
inline TableCell EmptyCell() { return {}; }

// Writes rows as they come (tab-separated values and JSON) or, for aligned columns, once all
// are known.
class TableWriter {
 public:
  TableWriter(std::FILE* out, TableFormat format, std::vector<std::string> columns);
  ~TableWriter();
  TableWriter(const TableWriter&) = delete;
  TableWriter& operator=(const TableWriter&) = delete;

  // cells has one entry per column.
  void Row(const std::vector<TableCell>& cells);
  // Ends the table and flushes it. Empty string on success, else why the output could not be
  // written.
  std::string Finish();

 private:
  void Put(std::string_view text);

  std::FILE* out_;
  TableFormat format_;
  std::vector<std::string> columns_;
  std::vector<std::vector<TableCell>> held_;  // aligned columns: every row, to measure them
  int64_t rows_ = 0;
  bool finished_ = false;
};
