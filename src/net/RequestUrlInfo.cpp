/*
 * Builds each endpoint URL by appending a fixed path to Root, which asks GameInfo for the host.
 * Nothing is cached, so a changed host shows up in the next URL requested but not in strings
 * already handed out. Function names and paths do not always match; the path literal is what goes
 * into the request.
 */
#include "src/net/RequestUrlInfo.h"

#include "src/core/GameInfo.h"

namespace KeltoProject::Models::Net {

// The one place where the host enters. The paths start with a slash, so a host ending in one would
// give a double slash, as in "//Bangumi/PreSearch".
std::string RequestUrlInfo::Root() {
    return GameInfo::Host();
}

std::string RequestUrlInfo::PreSearch() {
    return Root() + "/Bangumi/PreSearch";
}
// The literal is part of the request, so changing its spelling changes the route asked for.
std::string RequestUrlInfo::GetBangumiSchedual() {
    return Root() + "/Bangumi/GetSchedual";
}
std::string RequestUrlInfo::Collecion() {
    return Root() + "/Bangumi/Collection";
}
std::string RequestUrlInfo::CancelCollection() {
    return Root() + "/Bangumi/CancelCollection";
}
std::string RequestUrlInfo::GetCollection() {
    return Root() + "/Bangumi/GetCollection";
}
std::string RequestUrlInfo::GetBangumiById() {
    return Root() + "/Bangumi/GetBangumiById";
}
std::string RequestUrlInfo::GuessLike() {
    return Root() + "/Bangumi/GuessLike";
}
std::string RequestUrlInfo::GetClassifyTag() {
    return Root() + "/Bangumi/GetClassifyTag";
}
std::string RequestUrlInfo::GetClassifyInfo() {
    return Root() + "/Bangumi/GetClassifyInfo";
}
std::string RequestUrlInfo::GetActivity() {
    return Root() + "/Activity/Get";
}
// Differs from GetBangumiSchedual only in the path: GetUserSchedual instead of GetSchedual.
std::string RequestUrlInfo::GetUserBangumi() {
    return Root() + "/Bangumi/GetUserSchedual";
}
std::string RequestUrlInfo::DeleteActivity() {
    return Root() + "/Activity/Delete";
}
std::string RequestUrlInfo::PhoneLogin() {
    return Root() + "/User/PhoneLogin";
}
// The path ends in GetSmsCode, unlike the function's name.
std::string RequestUrlInfo::GetVerifyCode() {
    return Root() + "/User/GetSmsCode";
}
std::string RequestUrlInfo::BindPhone() {
    return Root() + "/User/BindPhone";
}
std::string RequestUrlInfo::WeChatLogin() {
    return Root() + "/User/WeChatLogin";
}
std::string RequestUrlInfo::SetUserHobby() {
    return Root() + "/User/SetUserHobby";
}
std::string RequestUrlInfo::SetGender() {
    return Root() + "/User/SetGender";
}
std::string RequestUrlInfo::CreateActivity() {
    return Root() + "/Activity/Create";
}
std::string RequestUrlInfo::ModifyActivity() {
    return Root() + "/Activity/Update";
}
std::string RequestUrlInfo::SetIsPush() {
    return Root() + "/User/SetIsPush";
}
std::string RequestUrlInfo::Logout() {
    return Root() + "/User/Logout";
}
std::string RequestUrlInfo::UpdateNickName() {
    return Root() + "/User/SetNickname";
}
std::string RequestUrlInfo::VoiceSchedule() {
    return Root() + "/AI/VoiceSchedule";
}
// Sits under /AI, beside VoiceSchedule, and ends in GetTs.
std::string RequestUrlInfo::GetServerTime() {
    return Root() + "/AI/GetTs";
}
std::string RequestUrlInfo::GetVersionIfno() {
    return Root() + "/AppManage/GetVersionInfo";
}
std::string RequestUrlInfo::FeedBack() {
    return Root() + "/AppManage/Feedback";
}
std::string RequestUrlInfo::GetWeather() {
    return Root() + "/Support/WeatherForecast";
}

}  // namespace KeltoProject::Models::Net
