# fish completion for TRICONV: the scene, then the object to write.
# Installed under each name of the program: the name is the file's.
set -l name (string replace -r '\\.fish$' '' -- (path basename (status filename)))
complete -c $name -f
complete -c $name -n '__fish_is_nth_token 1' -k -a '(__zm_tools_files asc)'
complete -c $name -n '__fish_is_nth_token 2' -k -a '(__zm_tools_files zm)'
