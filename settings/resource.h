// resource.h -- ids of the settings dialog template and its controls.
#define IDD_SETTINGS 101

#define IDC_FIELD_COMBO 1001
#define IDC_NAME_LIST 1003
#define IDC_ADD 1006
#define IDC_DELETE 1008
#define IDC_UP 1010
#define IDC_DOWN 1011
#define IDC_SHOW_MISSING 1012
