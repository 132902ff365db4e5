/*
 * Holds a borrowed pointer to the console; useConsole must precede console().
 */
#include "console/console.h"

namespace toe {
namespace {

Console* active = nullptr;

}  // namespace

Console& console() { return *active; }

void useConsole(Console& console) { active = &console; }

}  // namespace toe
