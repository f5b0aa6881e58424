/*
 * Compile-time tables hold the usage vocabulary. kScreens pairs each screen's usage name with its
 * reported class, and the string_view constants name the events. As inline constexpr values, each
 * has one definition shared by every file that includes the header, and the views point at string
 * literals that last for the whole program.
 */
#pragma once
// The vocabulary of usage events, spelt exactly as the usage reports expect
// them (misspellings included).
#include <array>
#include <string_view>

namespace UsageEvent {

// A screen's usage name and the class name it reports as "screen_class".
struct ScreenName {
  // This name is not unique across the table: "UM_UsageView" belongs to two classes, so the usage
  // name alone cannot tell which screen was shown. screenClass is different in each of the 37
  // entries.
  std::string_view usageName;
  std::string_view screenClass;
};

// The size 37 is written out and must match the entries. One entry too many fails to compile,
// while one too few leaves a trailing pair of empty views that a scan of the table would meet. The
// outer braces are for std::array, the inner ones for its member array.
inline constexpr std::array<ScreenName, 37> kScreens = {{
    {"Config_AccessGranted", "AccesGrantedViewController"},
    {"Config_VerifyElectrician", "OtpVerificationViewController"},
    {"Config_RequestElecOtp", "ElectricianVerifyViewController"},
    {"Config_CreatePlace", "HomeNameViewController"},
    {"Config_Process", "ConfigurationViewController"},
    {"Config_ProceedConfig", "ProceedConfigurationViewController"},
    {"Login_View", "LoginViewController"},
    {"Login_ForgotPassword", "ForgotPassword"},
    {"Login_SetNewPassword", "SetNewPasswordViewController"},
    {"Login_Registration", "NewRegistrationViewController"},
    {"Login_VerifyOtp", "VerifyOTpViewController"},
    {"Zone_View", "ZoneViewController"},
    {"Corvane_View", "FloorViewController"},
    {"Corvane_Room", "RoomViewController"},
    {"Corvane_SwitchPallate", "SwitchPalateViewController"},
    {"Corvane_Rename", "RenameViewController"},
    {"Corvane_ChangeDeviceType", "DeviceTypeViewController"},
    {"SmartDevice_View", "DeviceListViewController"},
    {"SmartDevice_FanPallate", "WifiFanViewController"},
    {"SmartDevice_Rename", "EditWifiDeviceViewController"},
    {"SmartDevice_WifiDisconnected", "WifiFanDisconnectedViewController"},
    {"AddNewDevice_View", "AddDeviceViewController"},
    {"Apmode_View", "AddWIFIDeviceViewController"},
    {"Apmode_Configure", "ConfigureWifiDeviceViewController"},
    {"Apmode_SuccessOrError", "ApModeStatusViewController"},
    {"Care_RoomView", "CareRoomsViewController"},
    {"Care_DeviceView", "CareDevicesViewController"},
    {"GatewayStatus_View", "GatewayStatusViewController"},
    {"UM_UsageView", "UsageMonitorViewController"},
    {"UM_UsageView", "UsageMonitorDetailsViewController"},
    {"UM_DetailsView", "UsageDetailsViewController"},
    {"UM_RoomWiseDetailsView", "RoomUsageDetailsViewController"},
    {"Settings_View", "SettingsViewController"},
    {"Settings_UserProfile", "UserProfileViewController"},
    {"Settings_FAQ", "FAQViewController"},
    {"Settings_PrivacyView", "PrivacyPolicyViewController"},
    {"AlexaLinking_View", "AlexaLinkingViewController"},
}};

// Start-up.
inline constexpr std::string_view kAppDelegate = "AppDelegate";
// Voice-assistant linking.
inline constexpr std::string_view kAlexaLinkInitiated = "alexaLink_initiated";
// These constants are std::string_view, which converts to std::string only explicitly, so passing
// one to a sink taking const std::string& needs an explicit std::string(...) construction.
inline constexpr std::string_view kAlexaLinkingFailed = "alexaLinking_failed";
// Sign-in and account ("login" carries "user_id").
inline constexpr std::string_view kLogin = "login";
// The "user_id" parameter that the login event carries normalises to "userid", which matches no
// secret word, so the usage event file writes it in full.
inline constexpr std::string_view kRegistration = "registration";
inline constexpr std::string_view kResendOtp = "resend_otp";
inline constexpr std::string_view kVerifiedOtp = "verified_otp";
// Only parameter names are checked for secrets, never event names, so "setnew_password" is written
// as it stands even though it contains "password".
inline constexpr std::string_view kSetNewPassword = "setnew_password";
inline constexpr std::string_view kUpdatedProfile = "updated_profile";
inline constexpr std::string_view kLogout = "logout";
// Places and configuration.
inline constexpr std::string_view kCreatePlace = "create_place";
inline constexpr std::string_view kSavedConfiguration = "saved_configuration";
inline constexpr std::string_view kDeletedConfiguration = "deleted_configuration";
// Automatic uploads.
inline constexpr std::string_view kAutoSync = "auto_sync";
// Connectivity.
inline constexpr std::string_view kWifiConnected = "wifi_connected";
inline constexpr std::string_view kCellularConnected = "cellular_connected";
// Wi-Fi fan control. The command events carry "interNetType".
inline constexpr std::string_view kPowerOnFan = "powerOn_fan";
// The "interNetType" parameter of these command events normalises to "internettype". That is not
// "key", neither starts nor ends with "otp" and contains no secret word, so the connection kind
// stays readable in the log file.
inline constexpr std::string_view kPowerOffFan = "powerOff_fan";
inline constexpr std::string_view kChangeSpeedFan = "changeSpeed_fan";
inline constexpr std::string_view kSendFanQueryCommand = "sendFanQuery_command";
inline constexpr std::string_view kDeleteFanCommandSent = "delete_fan_commandSent";
inline constexpr std::string_view kRebootFanCommandSent = "reboot_fan_commandSent";
inline constexpr std::string_view kSelfDiagnosticsFanCommandSent = "self_diagnostics_fan_commandSent";
inline constexpr std::string_view kSelfDiagnosticsFanCompleted = "self_diagnostics_fan_completed";
inline constexpr std::string_view kSelfDiagnosticsFanFailed = "self_diagnostics_fan_failed";
inline constexpr std::string_view kFanRebooted = "fan_rebooted";
inline constexpr std::string_view kDeletedFan = "deleted_fan";
inline constexpr std::string_view kDeletedFanFromServer = "deleted_fan_fromServer";
inline constexpr std::string_view kFanConnectedToIothub = "fanConnectedTo_iothub";
inline constexpr std::string_view kFanDisconnectedToIothub = "fanDisconnectedTo_iothub";
inline constexpr std::string_view kReconfigureFan = "reconfigure_fan";
// Wi-Fi device set-up.
inline constexpr std::string_view kStartedFanCreation = "started_fan_creation";
inline constexpr std::string_view kFanCreationSuccess = "fan_creation_success";
inline constexpr std::string_view kFanCreationFailed = "fan_creation_failed";
inline constexpr std::string_view kApmodeStarted = "apmode_started";
inline constexpr std::string_view kConnecteToHomeWifiFailed = "connecteToHomeWifi_failed";
inline constexpr std::string_view kSendWifiDetailsSuccess = "sendwifidetails_success";
inline constexpr std::string_view kSendWifiDetailsFailed = "sendwifidetails_failed";
inline constexpr std::string_view kSendUuuidSuccess = "sendUuuid_success";
inline constexpr std::string_view kSendUuuidFailed = "sendUuuid_failed";
inline constexpr std::string_view kSendIothubCredentailsSuccess = "sendIothubCredentails_success";
inline constexpr std::string_view kSendIothubCredentailsFailed = "sendIothubCredentails_failed";
inline constexpr std::string_view kApmodeCompleted = "apmode_completed";
inline constexpr std::string_view kFanVerificationSuccess = "fan_verification_success";
inline constexpr std::string_view kFanVerificationFailed = "fan_verification_failed";

// The parameter of the fan command events that names the connection kind
// (Reachability::connectionTypeText).
inline constexpr std::string_view kInterNetTypeParameter = "interNetType";

}  // namespace UsageEvent
