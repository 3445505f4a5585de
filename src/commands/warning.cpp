#include "commands/warning.h"

#include <string>

#include "common/numbers.h"
#include "kit/kit.h"

void WarnCount(Program& p, std::string_view text, int count) {
  if (count == 0) return;
  Console& c = p.con;
  if (c.WhereX() != 1) c.WriteLn();  // an entry may have left the cursor behind its answer
  c.WriteLn(std::string(text) + FormatInt(count));
  Beep(p, 400, 12);
}
