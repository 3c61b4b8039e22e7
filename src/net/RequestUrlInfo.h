/*
 * Declares static functions that return complete URLs by value, so no instance is needed and the
 * caller owns the string. Root supplies the part they share; the paths are appended in the source
 * file, so a changed path needs no change in the calling code.
 */
#pragma once

#include <string>

namespace KeltoProject::Models::Net {

// The server's endpoints: GameInfo::Host() (read on every use) followed by a fixed path.
class RequestUrlInfo {
  public:
    // The host alone, with no path and no slash added.
    static std::string Root();

    static std::string PreSearch();
    static std::string GetBangumiSchedual();
    // Spelled differently from its path, which ends in Collection.
    static std::string Collecion();
    static std::string CancelCollection();
    static std::string GetCollection();
    static std::string GetBangumiById();
    static std::string GuessLike();
    static std::string GetClassifyTag();
    static std::string GetClassifyInfo();
    static std::string GetActivity();
    static std::string GetUserBangumi();
    static std::string DeleteActivity();
    static std::string PhoneLogin();
    static std::string GetVerifyCode();
    static std::string BindPhone();
    static std::string WeChatLogin();
    static std::string SetUserHobby();
    static std::string SetGender();
    static std::string CreateActivity();
    static std::string ModifyActivity();
    static std::string SetIsPush();
    static std::string Logout();
    static std::string UpdateNickName();
    static std::string VoiceSchedule();
    static std::string GetServerTime();
    static std::string GetVersionIfno();
    static std::string FeedBack();
    static std::string GetWeather();
};

}  // namespace KeltoProject::Models::Net
