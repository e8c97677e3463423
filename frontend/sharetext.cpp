#include "frontend/sharetext.h"

#include "platform/services/Application.h"

namespace frontend {

namespace {
const char* kDefaultBody = "PLAY THIS AWESOME GAME. GET IT ON THE PLAYSTORE AT LINK ";
}

void sharetext::Awake() {
    if (body == kDefaultBody) body += storeLink;
}

void sharetext::shareText() {
    // The subject goes along even when empty, as the share sheet expects both parts.
    services::Application::Share(subject + "\n" + body);
}

void sharetext::Describe(engine::Describer<sharetext>& d) {
    d.field("subject", &sharetext::subject);
    d.field("body", &sharetext::body);
    d.field("storeLink", &sharetext::storeLink);
    d.op("shareText", &sharetext::shareText);
}

}  // namespace frontend
