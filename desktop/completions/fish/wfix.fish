# fish completion for wfix: the object to fix; -oFILE and -s take no blank.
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
complete -c wfix -f
complete -c wfix -o s -d 'swap the direction of the normals'
complete -c wfix -k -a '(__zm_tools_files zm)'
