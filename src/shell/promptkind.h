#pragma once

// How the in-window prompt shows a text: a centred message, a left-aligned one (long or several lines), a
// Yes/Cancel confirmation, a confirmation with the number box, and the Save / Discard / Cancel question asked
// before unsaved work would be replaced. The values are the panel's own codes. Notice: a message that something
// the user started has finished (Play, a download, a board run); shown as Message, or only in the status bar
// when the user asked for quiet notices.
enum class PromptKind { Message = 1, LongMessage = 2, Confirm = 3, ConfirmNumber = 4, SaveChanges = 5, Notice = 6 };
