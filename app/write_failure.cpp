/*
 * Turns an errno value into a Russian phrase through one switch that keeps no state; EACCES and
 * EPERM share a phrase, and a code without its own case gets the system's text in parentheses.
 */
#include "app/write_failure.h"

#include <cerrno>
#include <cstring>

namespace toe {

std::string writeFailureReason(int error) {
  switch (error) {
    case ENOENT:
      return "нет такой папки";
    case ENOTDIR:
      return "в пути к файлу есть файл, а не папка";
    case EACCES:
    case EPERM:
      return "нет прав на запись";
    case EROFS:
      return "диск только для чтения";
    case ENOSPC:
      return "на диске нет места";
    case EISDIR:
      return "это папка";
    case ENAMETOOLONG:
      return "слишком длинное имя";
    case EPIPE:
      return "канал закрыт читающей стороной";
    default:
      return "ошибка записи (" + std::string(std::strerror(error)) + ")";
  }
}

}  // namespace toe
