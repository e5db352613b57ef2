# Sourced by the packaging scripts: the time that builds and archives carry is the last commit's,
# so that two builds of one commit give the same bytes (gcc's __DATE__, Qt's rcc, zip, tar).
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$(dirname "${BASH_SOURCE[0]}")" log -1 --format=%ct 2>/dev/null || date +%s)}
export SOURCE_DATE_EPOCH
export QT_RCC_SOURCE_DATE_OVERRIDE=$SOURCE_DATE_EPOCH
export TZ=UTC
umask 022
