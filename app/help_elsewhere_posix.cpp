/*
 * Points the reader of --help to the man page and Markdown texts, as a view of a literal that
 * never dangles.
 */
#include "app/help_elsewhere.h"

namespace toe {

std::string_view helpElsewhere() {
  return "Руководство: man toe-transient и README.md; как сообщить об ошибке: SUPPORT.md.\n"
         "The manual: man toe-transient and README.md; reporting a fault: SUPPORT.md.\n";
}

}  // namespace toe
