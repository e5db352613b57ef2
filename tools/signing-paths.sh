# Sourced by the release scripts before they change folder: the signing variables that name a
# file or a folder are made absolute against the caller's folder, so that a relative name means
# what it meant where the script was started, for the script and for the programs it runs.
for zelt_variable in ZELT_SIGN_CERT ZELT_SIGN_KEY ZELT_SIGN_KEY_PASS_FILE ZELT_GPG_PASS_FILE GNUPGHOME; do
  zelt_value=${!zelt_variable:-}
  [[ -z $zelt_value || $zelt_value == /* ]] || export "$zelt_variable=$PWD/$zelt_value"
done
unset zelt_variable zelt_value
