# fish completion for faceconv: the drawing, then the object to write.
# The files with one of the extensions given, ignoring case, and the directories.
function __zm_tools_files
    set -l pattern '\\.('(string join '|' -- $argv)')$'
    set -l token (commandline -ct | string unescape)
    for f in $token*
        if test -d $f
            echo $f/
        else if string match -qir -- $pattern $f
            echo $f
        end
    end
end
complete -c faceconv -f
complete -c faceconv -n '__fish_is_nth_token 1' -k -a '(__zm_tools_files dxf)'
complete -c faceconv -n '__fish_is_nth_token 2' -k -a '(__zm_tools_files zm)'
