# fish completion for show: its option, and the objects it shows.
# Installed under each name of the program: the name is the file's.
set -l name (string replace -r '\\.fish$' '' -- (path basename (status filename)))
complete -c $name -f
complete -c $name -l fps -x -d 'at most N frames a second'
complete -c $name -k -a '(__zm_tools_files zm)'
