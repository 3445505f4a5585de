/*
 * Starts scanning only once the file opens; a failed open leaves it stopped.
 */
#include "platform/text_reader.h"

int TextReader::OpenFile(const std::string& path) {
  Close();
  const int error = file_.Open(path);
  if (error == 0) Start(file_);
  return error;
}

void TextReader::Close() {
  file_.Close();
  Stop();
}
