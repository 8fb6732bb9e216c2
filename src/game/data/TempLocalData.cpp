/*
 * Each getter and setter pair passes one fixed key to MyWxPrefs, so nothing is cached here and
 * unset values read as 0 or false. Saved values are found by the exact key text, its spelling
 * included: a changed key would make the earlier value read as the default. Getter and setter must
 * also keep the same type.
 */
#include "game/data/TempLocalData.h"

#include "game/data/MyWxPrefs.h"

int TempLocalData::LocalDataVersion() {
    return MyWxPrefs::GetInt("LocalDataVersion", 0);
}
void TempLocalData::SetLocalDataVersion(int value) {
    MyWxPrefs::SetInt("LocalDataVersion", value);
}
int64_t TempLocalData::LastReceiveDailyRankTimeMs() {
    return MyWxPrefs::GetLong("LastReceiveDailyRankTimeMs", 0);
}
void TempLocalData::SetLastReceiveDailyRankTimeMs(int64_t value) {
    MyWxPrefs::SetLong("LastReceiveDailyRankTimeMs", value);
}
int TempLocalData::PopUserPrivacyCount() {
    return MyWxPrefs::GetInt("PopUserPrivacyCount", 0);
}
void TempLocalData::SetPopUserPrivacyCount(int value) {
    MyWxPrefs::SetInt("PopUserPrivacyCount", value);
}
bool TempLocalData::HasSubcribeVersionUpdate() {
    return MyWxPrefs::GetBool("HasSubcribeVersionUpdate", false);
}
void TempLocalData::SetHasSubcribeVersionUpdate(bool value) {
    MyWxPrefs::SetBool("HasSubcribeVersionUpdate", value);
}
bool TempLocalData::HasPopSubcribeDialog() {
    return MyWxPrefs::GetBool("HasPopSubcribeDialog", false);
}
void TempLocalData::SetHasPopSubcribeDialog(bool value) {
    MyWxPrefs::SetBool("HasPopSubcribeDialog", value);
}
