// Moving the default route. The WAN that has it has the metric 0 and X_KORVEN_COM_DefaultGateway "true".
#pragma once

#include "common/in_hand.h"
#include "common/reply.h"

// One end of a move. It is empty when there was no default before, or none is left.
struct Wan {
    Path sObjName = {};
    Value sIfname = {};
    Value sUCISection = {};

    explicit operator bool() const { return !sObjName.empty(); }
};

// These answer -1 when no list could be made.
int findDefaultWan(Wan& xWan, Caller xCaller = {});
int describeWan(Str sObjName, Wan& xWan, Caller xCaller = {});

// The whole move: the hand-over, the notification and the reload.
int moveDefaultRoute(const InHand& xInHand, const Wan& xOld, const Wan& xNew, Caller xCaller = {});

// Its steps, for handlers that do other work in between.
// The old default gets back the metric that its description stands for. The new one is taken into use,
// which may add to the reply, and gets the default's metric unless it is bridged.
int handOverDefault(const InHand& xInHand, const Wan& xOld, const Wan& xNew, Caller xCaller = {});
int sl_sendDefWANChangeNotification(const Wan& xOld, const Wan& xNew);

// Asks the host to store the move. An end that the request itself changes is passed empty.
void answerDefaultMove(Reply& xReply, const Wan& xOld, const Wan& xNew);
