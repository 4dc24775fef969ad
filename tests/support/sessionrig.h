#pragma once

#include "session/boardsession.h"
#include "shell/messages.h"
#include "support/recordingsink.h"

#include <memory>

// The board session the window and the CLI work on, for tests and benches: English texts, the session's servo model,
// and every line kept in sink instead of leaving through the session's transport (OverTransport: the lines go
// out through the transport, to a board stand-in or the virtual board). The dispatcher, the download, the
// senders and the command list are the session's own, wired as in the programs.
struct SessionRig {
    enum Lines { Recorded, OverTransport };

    explicit SessionRig(Lines lines = Recorded) : session(makeSession()), servos(session->servos()) {
        messages.setLanguage(Messages::English, false);
        if (lines == Recorded)
            session->setCommandSink(&sink);
    }

    ReceiveDispatcher &dispatcher() { return session->dispatcher(); }
    DelayedSenders &senders() { return session->senders(); }
    CommandListModel &model() { return session->model(); }
    CommandEditor &editor() { return session->editor(); }
    Transport &transport() { return session->transport(); }

    Messages messages;
    RecordingSink sink;
    std::unique_ptr<BoardSession> session; // goes before the parts it works on
    ServoModel &servos;                    // the session's

private:
    // The one place a test builds a BoardSession.
    std::unique_ptr<BoardSession> makeSession() { return std::make_unique<BoardSession>(messages); }
};
