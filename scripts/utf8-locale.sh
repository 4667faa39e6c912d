# Sourced by the scripts: the file names of the bases and templates are Cyrillic, so every tool
# they run (CPack above all) needs a UTF-8 locale, which containers, chroots and `env -i` do not
# set.
if [ "$(locale charmap 2>/dev/null)" != "UTF-8" ]; then
  export LC_ALL=C.UTF-8
fi
