#include "screens/share/ShareManager.h"

const char* const ShareManager::kSketchfab = "Sketchfab";
const char* const ShareManager::kFacebook = "Facebook";
const char* const ShareManager::kTwitter = "Twitter";
const char* const ShareManager::kEmail = "Email";

ShareManager::ShareManager(QObject* parent)
    : QObject(parent)
{
}

ShareManager::~ShareManager() = default;

void ShareManager::OnClickSketchfab() { emit SignalShareRequested(QString::fromLatin1(kSketchfab)); }
void ShareManager::OnClickFacebook() { emit SignalShareRequested(QString::fromLatin1(kFacebook)); }
void ShareManager::OnClickTwitter() { emit SignalShareRequested(QString::fromLatin1(kTwitter)); }
void ShareManager::OnClickEmail() { emit SignalShareRequested(QString::fromLatin1(kEmail)); }
void ShareManager::OnClickMore() { ShowFirstPage(false); }
void ShareManager::OnClickBack() { ShowFirstPage(true); }

void ShareManager::ShowFirstPage(bool) {}
