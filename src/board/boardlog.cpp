/*
 * Defines the board's logging category under the name zeltrix.board.
 */
#include "board/boardlog.h"

Q_LOGGING_CATEGORY(lcBoard, "zeltrix.board")
