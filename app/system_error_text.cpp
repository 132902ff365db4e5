/*
 * Turns an errno value into a Russian phrase by a single switch, with no call to the system and no
 * look at errno itself, so the caller can save the code first and ask for its text later. Codes
 * that call for the same advice share a phrase.
 */
#include "app/system_error_text.h"

#include <cerrno>

namespace toe {

std::string systemErrorText(int error) {
  switch (error) {
    case ENOENT:
      return "нет такого файла или папки";
    case ENOTDIR:
      return "в пути к файлу есть файл, а не папка";
    case EISDIR:
      return "это папка";
    case EACCES:
    case EPERM:
      return "нет прав";
    case EROFS:
      return "диск только для чтения";
    case ENOSPC:
      return "на диске нет места";
#ifdef EDQUOT
    // Codes that some systems lack are guarded like this one, so that the switch compiles without
    // them.
    case EDQUOT:
      return "исчерпана дисковая квота";
#endif
    case EFBIG:
      return "файл больше предела размера файлов (ulimit -f)";
    case ENAMETOOLONG:
      return "слишком длинное имя";
    case ELOOP:
      return "слишком много символических ссылок на пути";
    case EMFILE:
      return "слишком много открытых файлов";
    case ENFILE:
      return "в системе слишком много открытых файлов";
    case ENOMEM:
      return "не хватило памяти";
    case EIO:
      return "ошибка ввода-вывода устройства";
    case EPIPE:
      return "канал закрыт читающей стороной";
    case EBUSY:
      return "файл или устройство заняты";
#ifdef ETXTBSY
    case ETXTBSY:
      return "файл занят выполняемой программой";
#endif
    case EAGAIN:
#if defined(EWOULDBLOCK) && EWOULDBLOCK != EAGAIN
    // On Linux, among others, this equals EAGAIN, and a switch may not hold the same value twice;
    // the label is compiled only where the two differ. ENOTSUP below is treated likewise.
    case EWOULDBLOCK:
#endif
      return "ресурс временно недоступен";
    case EINTR:
      return "прервано сигналом";
    case ENXIO:
      return "нет такого устройства";
    case ENODEV:
      return "устройство этого не поддерживает";
    case EXDEV:
      return "файлы на разных дисках";
    case EEXIST:
      return "файл уже есть";
    case EINVAL:
      return "недопустимое действие с этим файлом";
    case EBADF:
      return "файл не открыт";
#ifdef ESTALE
    case ESTALE:
      return "файл сетевого диска больше недоступен";
#endif
#ifdef ETIMEDOUT
    case ETIMEDOUT:
      return "истекло время ожидания";
#endif
#ifdef EOVERFLOW
    case EOVERFLOW:
      return "файл слишком велик";
#endif
#ifdef EOPNOTSUPP
    case EOPNOTSUPP:
#if defined(ENOTSUP) && ENOTSUP != EOPNOTSUPP
    case ENOTSUP:
#endif
      return "файловая система этого не поддерживает";
#endif
    default:
      // The number keeps an unlisted code identifiable: 9999 gives "ошибка системы номер 9999".
      return "ошибка системы номер " + std::to_string(error);
  }
}

}  // namespace toe
